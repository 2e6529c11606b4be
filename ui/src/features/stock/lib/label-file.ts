/**
 * The suggested name of a label download. The host reduces it to a safe file
 * name (no folders, no control characters) before saving.
 */
export function labelFileName(name: string | undefined, id: string): string {
  return `barcode-${name ? name : id}.pdf`;
}
