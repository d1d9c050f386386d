// Under node the timeline goes straight to file descriptor 1, written
// synchronously, so a pipe gets all of it before the process exits.
Module['print'] = function(line) {
  var fs = require('fs');
  var buf = Buffer.from(line + '\n', 'utf8');
  for (var off = 0; off < buf.length;) {
    try {
      off += fs.writeSync(1, buf, off, buf.length - off);
    } catch (e) {
      if (e.code !== 'EAGAIN') throw e;  // a full pipe: try again
    }
  }
};
