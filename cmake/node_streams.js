// Under node the standard streams are a terminal only when node's own are (Emscripten's files of
// the real system otherwise mark all three as terminals).
if (typeof process === 'object' && typeof require === 'function') {
  Module['onRuntimeInitialized'] = function () {
    for (var fd = 0; fd < 3; ++fd) {
      if (FS.streams[fd] && !require('tty').isatty(fd)) FS.streams[fd].tty = false;
    }
  };
}
