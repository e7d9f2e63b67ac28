// d3 as the text of its script, for the sandbox frame: a chunk of its own, loaded when a d3
// spec is first shown, and never fetched from anywhere but the interface's own files.
import source from 'd3/dist/d3.min.js?raw';

export default source;
