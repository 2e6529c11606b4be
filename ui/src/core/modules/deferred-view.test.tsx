import { act, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { deferredView } from './deferred-view';

function Greeting({ name }: { name: string }) {
  return <p>Hello {name}</p>;
}

describe('deferredView', () => {
  it('draws nothing until its code has arrived, then the view with its props', async () => {
    let arrive!: (view: typeof Greeting) => void;
    const View = deferredView(() => new Promise<typeof Greeting>((r) => (arrive = r)));
    const { container } = render(<View name="Ada" />);
    expect(container.innerHTML).toBe('');
    await act(async () => arrive(Greeting));
    expect(screen.getByText('Hello Ada')).toBeTruthy();
  });

  it('once preloaded, draws in the first render and never fetches again', async () => {
    const load = vi.fn(() => Promise.resolve(Greeting));
    const View = deferredView(load);
    await View.preload();
    render(<View name="Bola" />);
    expect(screen.getByText('Hello Bola')).toBeTruthy();
    await View.preload();
    expect(load).toHaveBeenCalledTimes(1);
  });

  it('tries a failed fetch again on the next preload', async () => {
    const load = vi
      .fn<() => Promise<typeof Greeting>>()
      .mockRejectedValueOnce(new Error('offline'))
      .mockResolvedValueOnce(Greeting);
    const View = deferredView(load);
    await expect(View.preload()).rejects.toThrow('offline');
    await View.preload();
    render(<View name="Chidi" />);
    expect(screen.getByText('Hello Chidi')).toBeTruthy();
    expect(load).toHaveBeenCalledTimes(2);
  });
});
