// "Hey Tarni, can you catch me up on my day please." and its kin: openers, polite words, the
// request itself, an optional "on my day" and "please", and trailing punctuation.
const CATCH_UP_REQUEST =
  /^(?:hey |okay |ok |tarni,? )*(?:can you |could you |please |would you )*(?:catch me up|catch up|catchup|catch-up|brief me|show (?:me )?(?:my )?(?:catch ?up|catch-up|telepath|dashboard|cards)|run (?:the )?(?:catch ?up|catchup))(?: on (?:my |the )?(?:day|morning|evening|stuff|everything|things))?(?: please)?[.!?\s]*$/i;

/** True when an utterance asks for the catch-up briefing. */
export function isCatchUpRequest(utterance: string): boolean {
  return CATCH_UP_REQUEST.test(utterance.trim());
}
