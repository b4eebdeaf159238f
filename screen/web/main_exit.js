// Linked into each program (--post-js). Once main has waited through
// Asyncify, emscripten 3.1.6 loses what main returns and never ends the
// run: the program's end would not reach the page, and a failure would
// look like success. So when main first returns to the browser in the
// middle of a wait, the run ends with main's own return value when main
// really finishes.
(function endRunWithMainsResult() {
  const main = Module['_main'];
  Module['_main'] = function () {
    const result = main.apply(null, arguments);
    if (Asyncify.currData) {
      Asyncify.whenDone().then((status) => {
        try {
          exit(status);
        } catch (thrown) {
          // How the run time stops the program that has just ended.
          if (!(thrown instanceof ExitStatus)) {
            throw thrown;
          }
        }
      });
    }
    return result;
  };
})();
