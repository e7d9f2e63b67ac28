// The highlighter with all its languages: imported only lazily, as one chunk,
// so the entry chunk never carries it (nor its name).
import { refractor } from 'refractor/all';

export default refractor;
