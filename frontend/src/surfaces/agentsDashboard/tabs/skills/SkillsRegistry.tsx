import { BookOpen, Plus, Trash2 } from 'lucide-react';
import { useCallback, useEffect, useRef, useState } from 'react';
import { AddSkillDialog } from './AddSkillDialog';
import { deleteSkill, loadSkills, type SkillSummary } from './skills-requests';

/** The Skills tab: the agent's instruction manuals, added and deleted here. */
export function SkillsRegistry() {
  const [skills, setSkills] = useState<SkillSummary[]>([]);
  const [loading, setLoading] = useState(true);
  const [adding, setAdding] = useState(false);
  const live = useRef(true);

  const reload = useCallback(() => {
    loadSkills()
      .then((loaded) => {
        if (live.current) setSkills(loaded);
      })
      .catch((error: unknown) => {
        console.error('Error fetching skills:', error);
      })
      .finally(() => {
        if (live.current) setLoading(false);
      });
  }, []);

  useEffect(() => {
    live.current = true;
    reload();
    return () => {
      live.current = false;
    };
  }, [reload]);

  const remove = (name: string) => {
    deleteSkill(name)
      .then(reload)
      .catch((error: unknown) => {
        console.error('Error deleting skill:', error);
      });
  };

  return (
    <section data-testid="skills-registry" className="flex flex-col gap-6 p-8 pr-16">
      <header>
        <h2 className="m-0 text-2xl font-bold text-ink">Skills Registry</h2>
        <p className="m-0 mt-1 text-sm text-ink/60">
          Manage instruction manuals that the AI can read to learn how to use complex tools.
        </p>
      </header>
      {loading ? (
        <p className="m-0 text-sm text-grey">Loading…</p>
      ) : (
        <div className="grid grid-cols-[repeat(auto-fill,minmax(260px,1fr))] gap-4">
          <button
            type="button"
            onClick={() => {
              setAdding(true);
            }}
            className="flex min-h-[140px] cursor-pointer flex-col items-center justify-center gap-2 rounded-md border-2 border-dashed border-black/15 bg-transparent text-sm font-semibold text-ink/60 hover:border-blue hover:text-blue"
          >
            <Plus size={22} aria-hidden="true" />
            Add Skill
          </button>
          {skills.map((skill) => (
            <article
              key={skill.name}
              data-testid="skill-card"
              data-skill={skill.name}
              className="flex flex-col gap-2 rounded-md border border-black/10 bg-white p-4"
            >
              <header className="flex items-center justify-between">
                <BookOpen size={18} className="text-indigo" aria-hidden="true" />
                <button
                  type="button"
                  title="Delete Skill"
                  aria-label="Delete Skill"
                  onClick={() => {
                    remove(skill.name);
                  }}
                  className="cursor-pointer rounded-sm border-none bg-transparent p-1 text-grey hover:text-red"
                >
                  <Trash2 size={14} aria-hidden="true" />
                </button>
              </header>
              <h3 className="m-0 text-sm font-bold break-all text-ink">{skill.name}</h3>
              <p className="m-0 text-xs break-words text-ink/60">{`${skill.preview}...`}</p>
            </article>
          ))}
        </div>
      )}
      {adding && (
        <AddSkillDialog
          onClose={() => {
            setAdding(false);
          }}
          onAdded={reload}
        />
      )}
    </section>
  );
}
