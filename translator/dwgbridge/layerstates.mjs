// The on and off states of a DWG drawing's layers, as libredwg decoded them, and the DXF layer
// table made to hold them. libredwg's DXF writer of the bridge's module writes every layer's
// colour negative (the DXF form of "off") whatever the layer's state, so the states are read from
// the decoded drawing and put into the written DXF's layer table.

const LAYER = 51;  // libredwg's fixed type of a layer table record

// The layers of a decoded drawing by their handles (upper-case hexadecimal, as DXF writes them):
// { off, frozen }. Layers whose fields cannot be read are left out.
export function decodedLayerStates(module, data) {
  const states = new Map();
  const count = module.dwg_get_num_objects(data);
  for (let i = 0; i < count; i++) {
    try {
      const object = module.dwg_get_object(data, i);
      if (!object || module.dwg_object_get_fixedtype(object) !== LAYER)
        continue;
      const record = module.dwg_object_to_object_tio(object);
      const off = module.dwg_dynapi_entity_value(record, 'off');
      const frozen = module.dwg_dynapi_entity_value(record, 'frozen');
      if (!off || !off.success)
        continue;
      const handle = module.dwg_obj_get_handle_value(object).toString(16).toUpperCase();
      states.set(handle, { off: !!off.data, frozen: !!(frozen && frozen.data) });
    } catch {
      // a damaged record: its layer keeps what the writer gave it
    }
  }
  return states;
}

// The DXF text (one byte a character, 'latin1') with the colour of every LAYER record whose handle
// is in `states` made negative exactly when that layer is off. Everything else stays as written.
export function withLayerStates(text, states) {
  if (states.size === 0)
    return text;
  const lines = text.split('\n');
  const code = (k) => lines[k].trim();
  const value = (k) => (lines[k] ?? '').replace(/\r$/, '');
  let inLayer = false;
  let handle = null;
  let colourLine = -1;
  const finish = () => {
    if (!inLayer || handle === null || colourLine < 0 || !states.has(handle))
      return;
    const written = parseInt(value(colourLine).trim(), 10);
    if (!Number.isFinite(written) || written === 0)
      return;
    const wanted = states.get(handle).off ? -Math.abs(written) : Math.abs(written);
    const ending = lines[colourLine].endsWith('\r') ? '\r' : '';
    lines[colourLine] = String(wanted).padStart(6, ' ') + ending;
  };
  for (let k = 0; k + 1 < lines.length; k += 2) {
    const c = code(k);
    if (c === '0') {
      finish();
      inLayer = value(k + 1).trim() === 'LAYER';
      handle = null;
      colourLine = -1;
    } else if (inLayer && c === '5' && handle === null) {
      handle = value(k + 1).trim().toUpperCase();
    } else if (inLayer && c === '62' && colourLine < 0) {
      colourLine = k + 1;
    }
  }
  finish();
  return lines.join('\n');
}
