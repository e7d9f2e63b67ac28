/** The web view's user agent names Linux (any case); read once per page. */
export const isLinux = navigator.userAgent.toLowerCase().includes('linux');
