// The receipt's logo is turned into a data: URL before it is printed or
// exported, so neither depends on the network (or on the service still
// holding the file) at that moment.

import { fetchServiceImage, isServiceImage } from '@/core/api/service-image';

export interface ImageSize {
  width: number;
  height: number;
}

/** Reads a blob as a base64 data: URL. */
export async function blobToDataUrl(blob: Blob): Promise<string> {
  const bytes = new Uint8Array(await blob.arrayBuffer());
  let binary = '';
  // In slices: spreading a whole image into one call overflows the argument limit.
  for (let i = 0; i < bytes.length; i += 0x8000) {
    binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  }
  return `data:${blob.type || 'application/octet-stream'};base64,${btoa(binary)}`;
}

/** Loads `src` as an image and draws it at its natural size (or `fallback`) into a PNG data: URL. */
function drawToDataUrl(src: string, fallback: ImageSize): Promise<string> {
  return new Promise((resolve, reject) => {
    const img = new Image();
    img.crossOrigin = 'anonymous';
    img.onload = () => {
      try {
        const canvas = document.createElement('canvas');
        canvas.width = img.naturalWidth || fallback.width;
        canvas.height = img.naturalHeight || fallback.height;
        const ctx = canvas.getContext('2d');
        if (!ctx) throw new Error('no 2D canvas');
        ctx.drawImage(img, 0, 0, canvas.width, canvas.height);
        resolve(canvas.toDataURL('image/png'));
      } catch (err) {
        reject(err instanceof Error ? err : new Error(String(err)));
      }
    };
    img.onerror = () => reject(new Error(`the logo could not be loaded: ${src}`));
    img.src = src;
  });
}

async function fetchImage(src: string): Promise<Blob> {
  const response = await fetch(src);
  if (!response.ok) throw new Error(`status ${response.status}`);
  return response.blob();
}

/**
 * `src` as a data: URL: unchanged when it already is one; otherwise fetched
 * (an uploaded logo with the session's token) and read; when the fetch fails,
 * drawn through a canvas. Never rejects: when every way fails, the
 * unconverted source comes back and is shown as it is.
 */
export async function logoToDataUrl(src: string, fallback: ImageSize): Promise<string> {
  if (!src || src.startsWith('data:')) return src;
  const fromService = isServiceImage(src);
  let blob: Blob;
  try {
    blob = fromService ? await fetchServiceImage(src) : await fetchImage(src);
  } catch {
    // A canvas cannot send the token either.
    if (fromService) return src;
    try {
      return await drawToDataUrl(src, fallback);
    } catch {
      return src;
    }
  }
  try {
    return await blobToDataUrl(blob);
  } catch {
    return src;
  }
}

/** Canvas size for a logo that reports none, on screen and in the PDF. */
export const SCREEN_LOGO_FALLBACK: ImageSize = { width: 100, height: 100 };
export const PDF_LOGO_FALLBACK: ImageSize = { width: 200, height: 80 };
