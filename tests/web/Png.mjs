// Reads the PNG screenshots the browser takes (8-bit RGB or RGBA, not interlaced) into RGBA pixels,
// so the browser test can look at them as the window tests do.
import {inflateSync} from "node:zlib";

export function decodePng(bytes) {
  if (bytes.readUInt32BE(0) !== 0x89504e47) throw new Error("not a PNG");
  let at = 8, width = 0, height = 0, channels = 0;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at), type = bytes.toString("latin1", at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0 || (body[9] !== 2 && body[9] !== 6)) throw new Error("unsupported PNG form");
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === "IDAT") {
      data.push(body);
    } else if (type === "IEND") {
      break;
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const out = Buffer.alloc(width * height * 4);
  let prev = Buffer.alloc(stride), line = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? line[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      let v = src[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = v & 255;
    }
    for (let x = 0; x < width; x++) {
      for (let k = 0; k < 3; k++) out[(y * width + x) * 4 + k] = line[x * channels + k];
      out[(y * width + x) * 4 + 3] = channels === 4 ? line[x * channels + 3] : 255;
    }
    [prev, line] = [line, prev];
  }
  return {width, height, pixels: out};
}

// The picture's colour at (x, y), as [r, g, b].
export function pixel(image, x, y) {
  const i = (Math.round(y) * image.width + Math.round(x)) * 4;
  return [image.pixels[i], image.pixels[i + 1], image.pixels[i + 2]];
}

// The mean colour of a rectangle [x, y, w, h].
export function meanColour(image, [x, y, w, h]) {
  const sum = [0, 0, 0];
  let n = 0;
  for (let j = Math.max(0, Math.floor(y)); j < Math.min(image.height, Math.ceil(y + h)); j++) {
    for (let i = Math.max(0, Math.floor(x)); i < Math.min(image.width, Math.ceil(x + w)); i++) {
      const p = pixel(image, i, j);
      sum[0] += p[0]; sum[1] += p[1]; sum[2] += p[2];
      n++;
    }
  }
  return n ? sum.map(v => v / n) : [0, 0, 0];
}

// How many distinct colours the picture has (a blank or failed canvas has one or two).
export function colourCount(image, limit = 1000) {
  const seen = new Set();
  for (let i = 0; i < image.pixels.length && seen.size < limit; i += 4 * 7) {
    seen.add(image.pixels.readUInt32BE(i) >>> 8);
  }
  return seen.size;
}
