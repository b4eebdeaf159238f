// Starts one of the compiled programs: its standard streams, its
// environment, its screen and its end, as an installed copy would have them.

export const TracePath = '/tmp/rasterlab.trace';

// create: the program's module factory; name: its name, which places it in
// the drive table's layout. Resolves once it runs; the end comes to onExit
// (null when it stopped on an internal error).
export function startProgram(create, name, {
  screen, environment = {}, print = () => {}, onFileSystem = () => {}, onExit = () => {},
}) {
  return create({
    thisProgram: `/rasterlab/bin/${name}`,
    rasterlabScreen: screen,
    print,
    printErr: print,
    // Standard input is closed: the program reads its keys from the canvas.
    stdin: () => null,
    preRun: [(module) => {
      Object.assign(module.ENV, environment, { RASTERLAB_TRACE: TracePath });
      // Where the program finds its drive table, as an installed copy does.
      module.FS.mkdirTree('/proc/self');
      module.FS.symlink(`/rasterlab/bin/${name}`, '/proc/self/exe');
      onFileSystem(module.FS);
    }],
    onExit,
    onAbort: () => onExit(null),
  });
}
