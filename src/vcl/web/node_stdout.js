// The trace driver under node: what the program writes to stdout and stderr
// goes straight to file descriptors 1 and 2, synchronously, so a pipe gets
// all of it before the process exits; a write that fails (a full disk, a
// closed pipe) fails in the program too, with the system's error number, as
// it does on Linux and Windows.
mergeInto(LibraryManager.library, {
  fd_write__deps: ['$gdNodeErrno', '$flush_NO_FILESYSTEM'],
  fd_write: function (fd, iov, iovcnt, pnum) {
    var fs = require('fs');
    var num = 0;
    for (var i = 0; i < iovcnt; i++) {
      var ptr = HEAP32[(iov + i * 8) >> 2];
      var len = HEAP32[(iov + i * 8 + 4) >> 2];
      for (var off = 0; off < len;) {
        try {
          off += fs.writeSync(fd, HEAPU8, ptr + off, len - off);
        } catch (e) {
          if (e.code === 'EAGAIN') continue;  // a full pipe: try again
          HEAP32[pnum >> 2] = num + off;
          return gdNodeErrno(e.code);
        }
      }
      num += len;
    }
    HEAP32[pnum >> 2] = num;
    return 0;
  },
  // Called at exit to flush what the library's own fd_write keeps back
  // until a newline; this one keeps nothing back.
  $flush_NO_FILESYSTEM: function () {},
  // The system's error names as the C library's numbers.
  $gdNodeErrno: function (code) {
    var numbers = { EBADF: 8, EDQUOT: 19, EFBIG: 22, EINVAL: 28, EIO: 29, ENOSPC: 51, EPIPE: 64, EROFS: 69 };
    return numbers[code] || 29;
  },
});
