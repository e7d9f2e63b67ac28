// p5.js as the text of its script, for the sandbox frame: a chunk of its own, loaded when a p5
// spec is first shown, and never fetched from anywhere but the interface's own files.
import source from 'p5/lib/p5.min.js?raw';

export default source;
