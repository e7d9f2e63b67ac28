// Answers every message with the same data; proves module workers load.
self.addEventListener('message', (event: MessageEvent<unknown>) => {
  self.postMessage(event.data);
});
