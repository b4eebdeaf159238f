// Linked into each program (--post-js). Once main has waited through
// Asyncify, emscripten 3.1.6 loses what main returns and never ends the
// run: the program's end would not reach the page, and a failure would
// look like success. So when main first returns to the browser in the
// middle of a wait, the run ends with main's own return value when main
// really finishes.
//
// A program that ends by exit() (Ctrl-Break: 255) ends by the run time's
// ExitStatus, thrown through the rest of main: that is its end, reported
// through onExit, not an error of the page's.
(function endRunWithMainsResult() {
  const ended = (thrown) => {
    if (!(thrown instanceof ExitStatus)) {
      throw thrown;
    }
  };
  const main = Module['_main'];
  Module['_main'] = function () {
    const result = main.apply(null, arguments);
    if (Asyncify.currData) {
      Asyncify.whenDone().then((status) => {
        try {
          exit(status);
        } catch (thrown) {
          ended(thrown);
        }
      }, ended);
    }
    return result;
  };
})();
