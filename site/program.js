// Starts one of the compiled programs: its standard streams, its
// environment, its screen and its end.

export const TracePath = '/tmp/rasterlab.trace';

// create: the program's module factory. Resolves once it runs; the end
// comes to onExit (null when it stopped on an internal error).
export function startProgram(create, {
  screen, environment = {}, args = [], print = () => {}, onFileSystem = () => {},
  onExit = () => {},
}) {
  return create({
    rasterlabScreen: screen,
    arguments: args,
    print,
    printErr: print,
    // Standard input is closed: the program reads its keys from the canvas.
    stdin: () => null,
    preRun: [(module) => {
      Object.assign(module.ENV, environment, { RASTERLAB_TRACE: TracePath });
      onFileSystem(module.FS);
    }],
    onExit,
    onAbort: () => onExit(null),
  });
}
