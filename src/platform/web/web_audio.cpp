/*
 * Plays the engine's audio sources through the browser's Web Audio. The C++ side gives each source
 * a voice number and each clip a buffer number; the script side, kept in Module.simitAudio, turns
 * these into gain nodes and audio buffers. Buffer 0 stands for silence. A looped sound can wait in
 * two places: in the script until a gesture allows the context, and in loopsWaiting_ until its
 * clip has samples. Sources are known by address, so forget() has to run before a source goes
 * away.
 */
#include "platform/web/web_audio.h"

#include <emscripten.h>

#include "platform/engine.h"
#include "platform/log.h"

namespace {

// The context is made at the first touch end, click or key press, not at
// start: a browser would hold it suspended until then anyway, and making one
// costs the start tens of milliseconds. Until then buffers are made without
// it, one-shot sounds are dropped and looped ones wait to start with it.
EM_JS(int, simit_audio_open, (), {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    var a = { ctx: null, buffers: {}, voices: {}, waiting: {}, hidden: false };
    var gestures = ['touchend', 'click', 'keydown'];
    a.start = function() {
        // Calling this again is harmless: a context that exists is kept, and the waiting loops are
        // started only when it is first made.
        if (a.ctx) return true;
        try {
            a.ctx = new Context();
        } catch (e) {
            console.warn('[warning] web: no audio context (' + e + '); the game runs silent');
            a.failed = true;
            return false;
        }
        // The context is set by now, so play() makes real nodes instead of putting the loops back
        // on the waiting list.
        for (var voice in a.waiting) {
            var w = a.waiting[voice];
            a.play(Number(voice), w.buffer, 1, w.volume);
        }
        a.waiting = {};
        return true;
    };
    a.play = function(voice, buffer, loop, volume) {
        if (!a.ctx) {
            // No gesture yet: a looped sound starts with the context, a one-shot one is dropped.
            if (loop) a.waiting[voice] = { buffer: buffer, volume: volume };
            else delete a.waiting[voice];
            return;
        }
        // A source node can be started only once, so each play replaces the voice's node. The old
        // one stops before the state check below, so even a dropped one-shot ends what the voice
        // was playing.
        var v = a.voices[voice];
        if (v && v.node) {
            try { v.node.stop(); } catch (e) {}
            v.node = null;
        }
        // Locked or paused: a one-shot sound would only pile up until the unlock.
        if (!loop && a.ctx.state !== 'running') return;
        if (!v) {
            v = { gain: a.ctx.createGain(), node: null };
            v.gain.connect(a.ctx.destination);
            a.voices[voice] = v;
        }
        // The gain node outlives the source nodes, which lets a volume change reach the voice
        // without restarting its sound.
        v.gain.gain.value = volume;
        var node = a.ctx.createBufferSource();
        node.buffer = a.buffers[buffer];
        node.loop = !!loop;
        node.connect(v.gain);
        node.start();
        v.node = node;
    };
    var unlock = function() {
        if (a.hidden || a.failed || !a.start()) return;
        // resume() finishes later, so the state may still be suspended on the next line. The
        // listeners then stay, and a later gesture that finds the context running removes them.
        if (a.ctx.state !== 'running') a.ctx.resume();
        if (a.ctx.state === 'running') {
            gestures.forEach(function(n) { window.removeEventListener(n, unlock, true); });
        }
    };
    gestures.forEach(function(n) { window.addEventListener(n, unlock, true); });
    // Without the AudioBuffer constructor (older browsers) buffers need the context: it is made now.
    if (typeof AudioBuffer !== 'function') a.start();
    Module.simitAudio = a;
    return 1;
});

EM_JS(void, simit_audio_close, (), {
    var a = Module.simitAudio;
    if (!a) return;
    try { if (a.ctx) a.ctx.close(); } catch (e) {}
    Module.simitAudio = null;
});

// Interleaved 16-bit samples into a float AudioBuffer.
EM_JS(int, simit_audio_buffer, (int id, const short* samples, int frames, int channels, int rate), {
    var a = Module.simitAudio;
    if (!a) return 0;
    try {
        var b = a.ctx ? a.ctx.createBuffer(channels, frames, rate)
                      : new AudioBuffer({ numberOfChannels: channels, length: frames, sampleRate: rate });
        // The pointer is a byte address and HEAP16 is indexed in 16-bit units, so address 1000
        // becomes index 500.
        var base = samples >> 1;
        for (var c = 0; c < channels; c++) {
            var out = b.getChannelData(c);
            // In stereo, frame 3 of channel 1 is sample 3 * 2 + 1 = 7. Dividing by 32768 maps
            // -32768 to -1 and keeps 32767 just below 1.
            for (var i = 0; i < frames; i++) out[i] = HEAP16[base + i * channels + c] / 32768;
        }
        a.buffers[id] = b;
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(void, simit_audio_play, (int voice, int buffer, int loop, float volume), {
    var a = Module.simitAudio;
    if (a) a.play(voice, buffer, loop, volume);
});

EM_JS(void, simit_audio_stop, (int voice), {
    var a = Module.simitAudio;
    if (a) delete a.waiting[voice];
    var v = a && a.voices[voice];
    if (v && v.node) {
        try { v.node.stop(); } catch (e) {}
        v.node = null;
    }
});

// A loop still waiting for the context has no gain node, so its stored volume is changed and used
// when it starts.
EM_JS(void, simit_audio_volume, (int voice, float volume), {
    var a = Module.simitAudio;
    if (a && a.waiting[voice]) a.waiting[voice].volume = volume;
    var v = a && a.voices[voice];
    if (v) v.gain.gain.value = volume;
});

EM_JS(void, simit_audio_forget, (int voice), {
    var a = Module.simitAudio;
    if (a) delete a.waiting[voice];
    var v = a && a.voices[voice];
    if (!v) return;
    if (v.node) {
        try { v.node.stop(); } catch (e) {}
    }
    v.gain.disconnect();
    delete a.voices[voice];
});

// The hidden flag is set even without a context, so that a gesture on a paused page does not make
// one. Only a context that was running is resumed; one still locked is left to the next gesture. A
// second pause finds the context suspended and leaves wasRunning as it was.
EM_JS(void, simit_audio_pause, (int paused), {
    var a = Module.simitAudio;
    if (!a) return;
    a.hidden = !!paused;
    if (!a.ctx) return;  // nothing sounds before the first gesture
    if (paused) {
        if (a.ctx.state === 'running') {
            a.wasRunning = true;
            a.ctx.suspend();
        }
    } else if (a.wasRunning) {
        a.wasRunning = false;
        a.ctx.resume();
    }
});

}  // namespace

namespace simit {

WebAudio::WebAudio() {
    available_ = simit_audio_open() != 0;
    if (!available_) log::warning("web: this browser has no Web Audio; the game runs silent");
}

WebAudio::~WebAudio() {
    if (available_) simit_audio_close();
}

int WebAudio::voiceFor(const AudioSource& source) {
    if (auto it = voiceOf_.find(&source); it != voiceOf_.end()) return it->second;
    const int voice = nextVoice_++;
    voiceOf_[&source] = voice;
    return voice;
}

int WebAudio::bufferFor(const std::shared_ptr<AudioClip>& clip) {
    // An empty clip is not remembered here, so a placeholder filled later still gets its buffer on
    // the next play.
    if (!clip || clip->samples.empty() || clip->channels <= 0) return 0;
    if (auto it = bufferOf_.find(clip.get()); it != bufferOf_.end()) return it->second.id;
    const int id = nextBuffer_++;
    // A frame holds one sample per channel: 8820 samples in stereo are 4410 frames.
    const int frames = static_cast<int>(clip->samples.size() / static_cast<std::size_t>(clip->channels));
    const bool ok = simit_audio_buffer(id, clip->samples.data(), frames, clip->channels, clip->sampleRate) != 0;
    if (!ok) log::warning("Sound {} cannot be played by this browser", clip->name);
    bufferOf_[clip.get()] = {clip, ok ? id : 0};  // a refused clip is remembered as silent
    return ok ? id : 0;
}

// Any earlier wait of the source ends first. Without a buffer the voice is stopped, or the
// previous clip would go on sounding. Only a loop whose clip has no samples yet is put on the
// waiting list; a one-shot is not made up for later.
void WebAudio::play(AudioSource& source) {
    loopsWaiting_.erase(&source);
    if (!available_) return;
    const int voice = voiceFor(source);
    const int buffer = bufferFor(source.clip);
    if (buffer) simit_audio_play(voice, buffer, source.loop ? 1 : 0, source.volume());
    else simit_audio_stop(voice);
    if (!buffer && source.loop && source.clip && source.clip->samples.empty()) loopsWaiting_[&source] = source.clip;
}

void WebAudio::playArrivedLoops() {
    for (auto it = loopsWaiting_.begin(); it != loopsWaiting_.end();) {
        AudioSource& source = *it->first;
        // The source may have been given another clip or been stopped while it waited; the old
        // request then no longer counts.
        if (source.clip != it->second || !source.playRequested()) {
            it = loopsWaiting_.erase(it);
        } else if (!it->second->samples.empty()) {
            // Step on before playing, because play() erases this entry and would leave the
            // iterator invalid.
            ++it;
            play(source);  // takes it off the list
        } else {
            ++it;
        }
    }
}

void WebAudio::stop(AudioSource& source) {
    loopsWaiting_.erase(&source);
    if (!available_) return;
    if (auto it = voiceOf_.find(&source); it != voiceOf_.end()) simit_audio_stop(it->second);
}

void WebAudio::setVolume(AudioSource& source) {
    if (!available_) return;
    if (auto it = voiceOf_.find(&source); it != voiceOf_.end()) simit_audio_volume(it->second, source.volume());
}

// Worked out from the game's clock, not asked of the browser, so the answer is the same when the
// sound is dropped or the game runs silent. A clip of 0.5 s started at 10.0 counts as playing
// until 10.5; a loop does for as long as it is requested and has a clip.
bool WebAudio::isPlaying(const AudioSource& source) const {
    if (!source.playRequested()) return false;
    if (source.loop) return source.clip != nullptr;
    const double len = source.clip ? source.clip->length_s() : 0.0;
    const double now = Engine::current() ? Engine::current()->time().time : 0.0;
    return now - source.startedAt() < len;
}

// Clears both maps, so that playArrivedLoops() does not follow a pointer to a source that is gone
// and a new source at the same address does not inherit its voice.
void WebAudio::forget(AudioSource& source) {
    loopsWaiting_.erase(&source);
    auto it = voiceOf_.find(&source);
    if (it == voiceOf_.end()) return;
    if (available_) simit_audio_forget(it->second);
    voiceOf_.erase(it);
}

void WebAudio::pauseAll() {
    if (available_) simit_audio_pause(1);
}

void WebAudio::resumeAll() {
    if (available_) simit_audio_pause(0);
}

}  // namespace simit
