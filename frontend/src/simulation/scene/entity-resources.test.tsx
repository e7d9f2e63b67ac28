import { renderHook } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { useEntityShape, useEntityTexture } from './entity-resources';

describe('entity shapes and textures', () => {
  it('keep a shape while its geoParams text stays, and dispose it once replaced or gone', () => {
    const { result, rerender, unmount } = renderHook(
      ({ params }: { params: unknown }) => useEntityShape('star', 1, params),
      { initialProps: { params: { points: 5 } } },
    );
    const first = result.current;
    const disposed = vi.spyOn(first, 'dispose');
    // A new object with the same text is the same shape.
    rerender({ params: { points: 5 } });
    expect(result.current).toBe(first);
    expect(disposed).not.toHaveBeenCalled();

    rerender({ params: { points: 7 } });
    expect(result.current).not.toBe(first);
    expect(disposed).toHaveBeenCalledTimes(1);
    const second = vi.spyOn(result.current, 'dispose');
    unmount();
    expect(second).toHaveBeenCalledTimes(1);
  });

  it('keep a texture while its text stays and give none for an unknown kind', () => {
    // The document has no 2D drawing; a context that draws nothing stands in.
    const nothing = vi.fn();
    const context = { fillRect: nothing, beginPath: nothing, arc: nothing, fill: nothing };
    vi.spyOn(HTMLCanvasElement.prototype, 'getContext').mockReturnValue(
      context as unknown as CanvasRenderingContext2D,
    );
    const dots: Record<string, unknown> = { kind: 'dots', scale: 4 };
    const { result, rerender } = renderHook(({ texture }) => useEntityTexture(texture), {
      initialProps: { texture: dots },
    });
    const first = result.current;
    if (!first) throw new Error('no texture');
    const disposed = vi.spyOn(first, 'dispose');
    rerender({ texture: { kind: 'dots', scale: 4 } });
    expect(result.current).toBe(first);
    rerender({ texture: { kind: 'plaid' } });
    expect(result.current).toBeNull();
    expect(disposed).toHaveBeenCalledTimes(1);
  });
});
