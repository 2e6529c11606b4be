import { useEffect, useState } from 'react';
import { fetchServiceImage, isServiceImage } from '@/core/api/service-image';

/**
 * An image the service keeps, as an address the page can show. The service
 * hands images only to a signed-in member of their business, and an <img>
 * cannot send the bearer token, so an address under the service is fetched
 * through the API client and shown as a blob: URL. Other addresses (data:,
 * the product's own files) are used as they are.
 */
export function useImageUrl(address: string): string {
  const [url, setUrl] = useState('');
  useEffect(() => {
    if (!address) {
      setUrl('');
      return;
    }
    if (!isServiceImage(address)) {
      setUrl(address);
      return;
    }
    let live = true;
    let objectUrl = '';
    fetchServiceImage(address)
      .then((blob) => {
        if (!live) return;
        objectUrl = URL.createObjectURL(blob);
        setUrl(objectUrl);
      })
      .catch(() => {
        if (live) setUrl(address);
      });
    return () => {
      live = false;
      if (objectUrl) URL.revokeObjectURL(objectUrl);
    };
  }, [address]);
  return url;
}
