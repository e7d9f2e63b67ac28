// The connector catalog the directory's suites load into the stand-in: an official verified
// entry, one found only by its category, one that needs the user's own OAuth client, one that
// is connected, and one whose connect goes through a sign-in at `signInUrl`.

/** The catalog, with each entry's connect plan (`connect_answer`, `sign_in_url`). */
export function mcpCatalog(signInUrl) {
  return [
    {
      id: 'github',
      name: 'GitHub',
      developer: 'GitHub',
      short: 'Repositories, issues and pull requests',
      badge: 'official',
      verified: true,
      popularity: 2_000_000,
      transport: 'http',
      url: 'https://mcp.github.test/',
      connect_answer: 'success',
    },
    {
      id: 'planner',
      name: 'Day Planner',
      developer: 'Acme',
      short: 'Plans your week',
      badge: 'community',
      category: ['Calendar'],
      popularity: 1500,
      connect_answer: 'success',
    },
    {
      id: 'clientapp',
      name: 'Client App',
      developer: 'Own Client Ltd',
      short: 'Needs its own OAuth client',
      badge: 'community',
      oauth_client_required: true,
      needs_client_setup: true,
      oauth_setup_help: 'Register an app first.',
      connect_answer: 'needs_client_setup',
    },
    {
      id: 'notion',
      name: 'Notion',
      developer: 'Notion Labs',
      short: 'Pages and databases',
      badge: 'official',
      connected: true,
      command: 'npx',
      args: ['notion-mcp', '--stdio'],
    },
    {
      id: 'acme',
      name: 'acme',
      developer: 'Acme',
      short: 'Signs in first',
      badge: 'community',
      connect_answer: 'pending_auth',
      sign_in_url: signInUrl,
    },
  ];
}
