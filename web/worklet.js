// The sound's last step: interleaved stereo blocks sent by the page, played
// in order; silence while none is queued.
class TorvikSound extends AudioWorkletProcessor {
  constructor() {
    super();
    this.blocks = [];
    this.at = 0;  // the next float of blocks[0]
    this.played = 0;  // frames played from blocks
    this.heard = 0;  // of those, frames not silent
    this.sinceReport = 0;
    this.port.onmessage = (e) => this.blocks.push(e.data);
  }

  process(inputs, outputs) {
    const left = outputs[0][0];
    const right = outputs[0][1] || left;
    for (let i = 0; i < left.length; i++) {
      while (this.blocks.length && this.at >= this.blocks[0].length) {
        this.blocks.shift();
        this.at = 0;
      }
      if (!this.blocks.length) {
        left[i] = right[i] = 0;
        continue;
      }
      const b = this.blocks[0];
      left[i] = b[this.at];
      right[i] = b[this.at + 1];
      this.at += 2;
      this.played++;
      if (left[i] !== 0 || right[i] !== 0) this.heard++;
    }
    // About fifty reports a second tell the page how much is still queued.
    this.sinceReport += left.length;
    if (this.sinceReport >= sampleRate / 50) {
      this.sinceReport = 0;
      this.port.postMessage({played: this.played, heard: this.heard});
    }
    return true;
  }
}
registerProcessor('torvik-sound', TorvikSound);
