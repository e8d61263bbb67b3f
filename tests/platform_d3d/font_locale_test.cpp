// The face and the picture of the game's texts do not change with the locale:
// a Japanese player's environment gets the face and pixels that C.UTF-8 gets
// (the Windows build's face). Fontconfig takes its languages from the
// environment once per process, so each environment is tried in a process of
// its own (face_probe.cpp).
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../support/private_folder.h"

extern char** environ;

namespace {

// The locale's variables that fontconfig reads, first to last in precedence.
const char* const kLocaleVariables[] = {"FC_LANG", "LC_ALL", "LC_CTYPE", "LANG"};

struct Probe {
    bool ran = false;
    std::string face, box;                             // "<file> <index> <family>"
    std::map<std::string, std::map<long, std::string>> inks;  // "<height> <text>" -> pixels
};

// Runs the probe with the locale's variables unset but for those given.
Probe RunProbe(const std::vector<std::string>& locale, const std::string& out) {
    std::vector<std::string> variables;
    for (char** e = environ; *e; ++e) {
        bool isLocale = false;
        for (const char* name : kLocaleVariables)
            isLocale = isLocale || (std::strncmp(*e, name, std::strlen(name)) == 0 &&
                                    (*e)[std::strlen(name)] == '=');
        if (!isLocale) variables.push_back(*e);
    }
    variables.insert(variables.end(), locale.begin(), locale.end());
    std::vector<char*> envp;
    for (std::string& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);

    std::string program = D3D_FACE_PROBE, file = out;
    char* argv[] = {program.data(), file.data(), nullptr};
    Probe probe;
    pid_t pid;
    int status = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0 ||
        waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return probe;
    probe.ran = true;
    std::ifstream in(out);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string kind, height, text, rest;
        fields >> kind;
        std::getline(fields >> std::ws, rest);
        if (kind == "face") probe.face = rest;
        if (kind == "box") probe.box = rest;
        if (kind != "text") continue;
        std::istringstream pixels(rest);
        std::string lineHeight, pixel;
        pixels >> height >> text >> lineHeight;
        auto& ink = probe.inks[height + " " + text];
        ink[-1] = lineHeight;
        while (pixels >> pixel) ink[std::stol(pixel)] = pixel.substr(pixel.find(':') + 1);
    }
    return probe;
}

// Pixels where one picture differs from the other (a different line height
// counts as one).
long Differing(const std::map<long, std::string>& a, const std::map<long, std::string>& b) {
    long count = 0;
    for (const auto& [at, colour] : a) {
        auto other = b.find(at);
        count += other == b.end() || other->second != colour;
    }
    for (const auto& [at, colour] : b) count += a.find(at) == a.end();
    return count;
}

TEST(FontLocaleTest, AJapaneseLocaleGetsTheFaceAndPixelsOfCUtf8) {
    const std::string folder = PrivateTestFolder("/tmp/tidemark-font-locale-XXXXXX");
    ASSERT_FALSE(folder.empty());
    const Probe plain = RunProbe({"LANG=C.UTF-8"}, folder + "/c.txt");
    ASSERT_TRUE(plain.ran);
    ASSERT_NE(plain.face.find("Mincho"), std::string::npos) << plain.face;
    ASSERT_FALSE(plain.inks.empty());

    const struct {
        const char* name;
        std::vector<std::string> locale;
    } cases[] = {
        {"LANG", {"LANG=ja_JP.UTF-8"}},
        {"LC_ALL", {"LANG=C.UTF-8", "LC_ALL=ja_JP.UTF-8"}},
        {"LC_CTYPE", {"LANG=C.UTF-8", "LC_CTYPE=ja_JP.UTF-8"}},
        {"FC_LANG", {"LANG=C.UTF-8", "FC_LANG=ja"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Probe japanese = RunProbe(c.locale, folder + "/" + c.name + ".txt");
        ASSERT_TRUE(japanese.ran);
        EXPECT_EQ(japanese.face, plain.face);
        EXPECT_EQ(japanese.box, plain.box);
        ASSERT_EQ(japanese.inks.size(), plain.inks.size());
        long differing = 0;
        std::string first;
        for (const auto& [text, ink] : plain.inks) {
            long here = Differing(ink, japanese.inks.at(text));
            if (here && first.empty()) first = text;
            differing += here;
        }
        EXPECT_EQ(differing, 0) << "first at height, text " << first;
    }
}

}  // namespace
