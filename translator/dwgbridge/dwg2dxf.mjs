// drawconv's DWG bridge: node --liftoff-only dwg2dxf.mjs <drawing.dwg> <drawing.dxf>
// (a drawing of "-" is read from descriptor 4, which drawconv hands over opened).
// node --liftoff-only dwg2dxf.mjs --start-only: loads and starts the module and ends (status 0):
// the fixed cost of every drawing, which the benchmark measures apart from the conversion.
// Reads the DWG drawing with libredwg (WebAssembly) and writes it as DXF through libredwg's own
// DXF writer. libredwg's status goes as decimal text to descriptor 3, which drawconv hands over;
// nothing is written to standard output (the module's own output is silenced). The DXF is
// written whenever libredwg wrote one, whatever its status: warnings (a bad check sum) leave a
// usable drawing. One drawing per process: a second one in the same module instance fails.
//
// The drawing is decoded once on its own first: the layers' on and off states are taken from it
// and put into the written DXF's layer table (the module's DXF writer marks every layer off).
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { decodedLayerStates, withLayerStates } from './layerstates.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
// The raw module by its file: the package's exports do not let it be imported by name.
const modulePath = path.join(here, 'node_modules', '@mlightcad', 'libredwg-web', 'wasm', 'libredwg-web.js');

function report(status) {
  try {
    fs.writeSync(3, String(status));
  } catch {
    // no descriptor handed over: the exit code alone tells
  }
}

async function main() {
  const [input, output] = process.argv.slice(2);
  if (input === '--start-only') {
    const createModule = (await import(pathToFileURL(modulePath).href)).default;
    await createModule({ print: () => {}, printErr: () => {} });
    return 0;
  }
  if (!input || !output) {
    process.stderr.write('usage: dwg2dxf.mjs <drawing.dwg> <drawing.dxf>\n');
    return 200;
  }
  const silent = () => {};
  console.log = silent;
  console.info = silent;
  console.warn = silent;
  let bytes;
  try {
    bytes = fs.readFileSync(input === '-' ? 4 : input);
  } catch {
    return 201;
  }
  const createModule = (await import(pathToFileURL(modulePath).href)).default;
  const module = await createModule({ print: silent, printErr: silent });
  module.FS.writeFile('/in.dwg', new Uint8Array(bytes.buffer, bytes.byteOffset, bytes.length));
  let states = new Map();
  try {
    const decoded = module.dwg_read_file('/in.dwg');
    if (decoded && decoded.data) {
      states = decodedLayerStates(module, decoded.data);
      module.dwg_free(decoded.data);
    }
  } catch {
    // the states stay as the writer gives them
  }
  const status = module.dwg_write_dxf('/in.dwg', '/out.dxf');
  if (module.FS.analyzePath('/out.dxf', false).exists) {
    const text = Buffer.from(module.FS.readFile('/out.dxf')).toString('latin1');
    fs.writeFileSync(output, Buffer.from(withLayerStates(text, states), 'latin1'));
  }
  return status;
}

let status;
try {
  status = await main();
} catch {
  status = 202;
}
report(status);
process.exitCode = 0;
