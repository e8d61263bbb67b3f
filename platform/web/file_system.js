// The program's file system laid out as on Linux: the program at /tidemark
// with its Images/ and Sound/ beside it (preloaded), named by
// /proc/self/exe as the kernel would name it.
Module["preRun"] = (Module["preRun"] || []).concat(function () {
  FS.mkdirTree("/proc/self");
  FS.symlink("/tidemark", "/proc/self/exe");
});
