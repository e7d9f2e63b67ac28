import type { ComponentType } from 'react';

/** What a registered component is given: the node, and nothing else (no widget id). */
export interface RegisteredNodeProps {
  node: Record<string, unknown>;
}

export type RegisteredComponent = ComponentType<RegisteredNodeProps>;

const registry = new Map<string, RegisteredComponent>();

/**
 * Registers the component of a type string, once, when its area loads; a
 * second registration replaces the first. Built-in type strings are looked up
 * first, so registering one of them has no effect.
 */
export function registerComponent(type: string, component: RegisteredComponent): void {
  registry.set(type, component);
}

export function lookupComponent(type: string): RegisteredComponent | undefined {
  return registry.get(type);
}
