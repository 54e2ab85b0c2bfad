// Trace records (one JSON object per line) and their comparison across builds: the same
// records in the same order, kinds, frames, names and every other string, bool and integer
// equal, numbers with a fraction equal to float precision.
export function parseTrace(text) {
  return text.split('\n').filter((l) => l.trim().length > 0).map((l, i) => {
    try {
      return JSON.parse(l);
    } catch (e) {
      throw new Error(`trace line ${i + 1} is not JSON: ${l}`);
    }
  });
}

const kRelative = 1e-5;

function sameValue(a, b) {
  if (typeof a === 'number' && typeof b === 'number') {
    if (Number.isInteger(a) && Number.isInteger(b) && Math.abs(a) > 1 && Math.abs(b) > 1)
      return a === b;
    return Math.abs(a - b) <= kRelative * Math.max(1, Math.abs(a), Math.abs(b));
  }
  if (a && b && typeof a === 'object' && typeof b === 'object') {
    const ka = Object.keys(a).sort();
    const kb = Object.keys(b).sort();
    return ka.length === kb.length && ka.every((k, i) => k === kb[i] && sameValue(a[k], b[k]));
  }
  return a === b;
}

// Null when the traces match, else where they first differ.
export function compareTraces(left, right) {
  const n = Math.min(left.length, right.length);
  for (let i = 0; i < n; ++i) {
    const a = left[i];
    const b = right[i];
    const keys = new Set([...Object.keys(a), ...Object.keys(b)]);
    for (const k of keys) {
      if (!sameValue(a[k], b[k])) {
        return `record ${i + 1} differs in '${k}': ${JSON.stringify(a)} against ${JSON.stringify(b)}`;
      }
    }
  }
  if (left.length !== right.length) {
    const extra = left.length > right.length ? left[n] : right[n];
    return `${left.length} records against ${right.length}; the first unmatched: ${JSON.stringify(extra)}`;
  }
  return null;
}
