import { lazySurface } from '../ui/lazy-surface';
import type { FirstRunWizardProps } from './FirstRunWizard';

/** The setup wizard, loaded when a first run asks for it: most starts never need its code. */
export const FirstRunWizard = lazySurface<FirstRunWizardProps>(
  () => import('./FirstRunWizard').then((module) => ({ default: module.FirstRunWizard })),
  null,
);
