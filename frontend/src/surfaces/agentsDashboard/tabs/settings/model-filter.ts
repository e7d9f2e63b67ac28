import type { ModelEntry } from './model-list';

/** The models whose id or name holds the trimmed search text, in any case; all for a blank search. */
export function filterModels(models: readonly ModelEntry[], search: string): readonly ModelEntry[] {
  const wanted = search.trim().toLowerCase();
  if (wanted === '') return models;
  return models.filter(
    (model) => model.id.toLowerCase().includes(wanted) || model.name.toLowerCase().includes(wanted),
  );
}
