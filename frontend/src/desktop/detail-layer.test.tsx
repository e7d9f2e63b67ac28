import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { installFakeBridge, removeFakeBridge } from '../test-support/fake-bridge';
import { tapWidget } from './detail-actions';
import { DetailLayer } from './DetailLayer';
import { desktopStore, resetDesktop, spawnWidget } from './desktop-store';
import { setSurfaceOpen } from './surfaces';

const escape = () => {
  fireEvent.keyDown(window, { key: 'Escape' });
};

describe('the layer over a tapped widget', () => {
  beforeEach(() => {
    resetDesktop();
  });
  afterEach(() => {
    removeFakeBridge();
  });

  it('is a visible tint inside the shell, and Escape closes what it lies under', () => {
    installFakeBridge();
    render(<DetailLayer />);
    const id = spawnWidget('w', { components: [{ type: 'weather', city: 'Oslo' }] });
    spawnWidget('other', {});
    act(() => {
      tapWidget(id);
    });
    expect(screen.getByTestId('blur-layer').style.background).toBe('rgba(0, 0, 0, 0.2)');
    act(escape);
    expect(desktopStore.get()).toMatchObject({ detailView: null, selectedWidget: null });
    expect(desktopStore.get().workspaces[0]?.widgets.map((w) => w.slideOutX)).toEqual([0, 0]);
    expect(screen.queryByTestId('blur-layer')).toBeNull();

    act(() => {
      setSurfaceOpen('revedEvev', true);
    });
    act(escape);
    expect(desktopStore.get().overlays.revedEvev).toBe(false);
  });

  it('leaves a key a field has used', () => {
    render(<DetailLayer />);
    act(() => {
      setSurfaceOpen('agentsDashboard', true);
    });
    const used = new KeyboardEvent('keydown', { key: 'Escape', cancelable: true });
    used.preventDefault();
    act(() => {
      window.dispatchEvent(used);
    });
    expect(desktopStore.get().overlays.agentsDashboard).toBe(true);
    act(escape);
    expect(desktopStore.get().overlays.agentsDashboard).toBe(false);
  });
});
