// Starts one of the compiled programs: its standard streams, its
// environment, its screen and its end.

export const TracePath = '/tmp/rasterlab.trace';
export const TablePath = '/tmp/rasterlab-table.csv';

// create: the program's module factory; module: its compiled wasm, which
// each run instantiates afresh (its memory, its globals) without fetching
// or compiling again; none: the factory fetches its own. Resolves once it
// runs; the end comes to onExit (null when it stopped on an internal error).
export function startProgram(create, {
  module = null, screen, environment = {}, args = [], print = () => {}, onFileSystem = () => {},
  onExit = () => {},
}) {
  const options = {
    rasterlabScreen: screen,
    arguments: args,
    print,
    printErr: print,
    // Standard input is closed: the program reads its keys from the canvas.
    stdin: () => null,
    preRun: [(program) => {
      Object.assign(program.ENV, environment, { RASTERLAB_TRACE: TracePath });
      onFileSystem(program.FS);
    }],
    onExit,
    onAbort: () => onExit(null),
  };
  if (module) {
    options.instantiateWasm = (imports, receive) => {
      WebAssembly.instantiate(module, imports).then(
        (instance) => receive(instance, module),
        () => onExit(null),
      );
      return {};
    };
  }
  return create(options);
}
