/** True in the second-screen window, which loads the page with `?screen=second`. */
export function isSecondScreen(): boolean {
  return new URLSearchParams(window.location.search).get('screen') === 'second';
}
