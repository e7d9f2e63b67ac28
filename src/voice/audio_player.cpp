#include "voice/audio_player.hpp"

#include "voice/voice_events.hpp"

#include <pthread.h>

#include <algorithm>
#include <chrono>

namespace devodiz::voice {
namespace {

constexpr auto k_drain_poll = std::chrono::milliseconds(5);  // how often the end of play is checked

}  // namespace

AudioPlayer::AudioPlayer(std::unique_ptr<AlsaOutput> output) : output_(std::move(output)) {
    thread_ = std::thread([this] { output_loop(); });
}

AudioPlayer::~AudioPlayer() {
    {
        std::lock_guard lock(mutex_);
        quitting_ = true;
        ++epoch_;
    }
    wake_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void AudioPlayer::append(SampleBuffer buffer) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(buffer));
    }
    wake_.notify_all();
}

void AudioPlayer::stop() {
    std::deque<SampleBuffer> dropped;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(queue_);
        ends_.clear();
        ++epoch_;
    }
    wake_.notify_all();
}

std::size_t AudioPlayer::unfinished() const {
    std::lock_guard lock(mutex_);
    return queue_.size() + ends_.size();
}

bool AudioPlayer::interrupted(std::uint64_t epoch) const {
    std::lock_guard lock(mutex_);
    return quitting_ || epoch_ != epoch;
}

void AudioPlayer::retire_heard(std::uint64_t epoch) {
    const std::uint64_t delay = output_->delay_frames();
    const std::uint64_t heard = written_ > delay ? written_ - delay : 0;
    std::lock_guard lock(mutex_);
    if (epoch_ != epoch) {
        return;
    }
    while (!ends_.empty() && ends_.front() <= heard) {
        ends_.pop_front();
    }
}

bool AudioPlayer::prepare_layout(const SampleBuffer& buffer, std::uint64_t epoch) {
    const int channels = std::max(buffer.channels, 1);
    const int rate = std::max(buffer.sample_rate, 1);
    if (output_->matches(channels, rate)) {
        return true;
    }
    // Setting a new layout discards what the device holds: let the earlier buffers finish.
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (quitting_ || epoch_ != epoch) {
                return false;
            }
            if (ends_.size() <= 1) {
                break;
            }
        }
        retire_heard(epoch);
        std::this_thread::sleep_for(k_drain_poll);
    }
    if (auto ok = output_->configure(channels, rate); !ok) {
        log_voice_line("audio playback failed: " + ok.error());
        return false;
    }
    const std::size_t frames = buffer.samples.size() / static_cast<std::size_t>(channels);
    std::lock_guard lock(mutex_);
    written_ = 0;
    if (epoch_ == epoch && !ends_.empty()) {
        ends_.back() = frames;
    }
    return true;
}

AudioPlayer::Outcome AudioPlayer::play(const SampleBuffer& buffer, std::uint64_t epoch) {
    if (!prepare_layout(buffer, epoch)) {
        return interrupted(epoch) ? Outcome::Interrupted : Outcome::Failed;
    }
    const int channels = std::max(buffer.channels, 1);
    const std::size_t frames = buffer.samples.size() / static_cast<std::size_t>(channels);
    std::size_t done = 0;
    while (done < frames) {
        if (interrupted(epoch)) {
            return Outcome::Interrupted;
        }
        const std::size_t chunk = std::min(output_->period_frames(), frames - done);
        auto written = output_->write(buffer.samples.data() + done * channels, chunk);
        if (!written) {
            log_voice_line("audio playback failed: " + written.error());
            return Outcome::Failed;
        }
        done += *written;
        written_ += *written;
        if (done >= frames) {
            // A last piece shorter than a period would otherwise wait for more.
            output_->ensure_started();
        }
        retire_heard(epoch);
    }
    return Outcome::Written;
}

void AudioPlayer::output_loop() {
    pthread_setname_np(pthread_self(), "voice-player");
    std::unique_lock lock(mutex_);
    while (!quitting_) {
        if (epoch_ != output_epoch_) {
            // A stop: silence what the device still holds, and count frames afresh.
            const std::uint64_t epoch = epoch_;
            lock.unlock();
            output_->discard();
            written_ = 0;
            lock.lock();
            output_epoch_ = epoch;
            continue;
        }
        if (!queue_.empty()) {
            SampleBuffer buffer = std::move(queue_.front());
            queue_.pop_front();
            const std::size_t frames =
                buffer.samples.size() / static_cast<std::size_t>(std::max(buffer.channels, 1));
            ends_.push_back(written_ + frames);
            const std::uint64_t epoch = epoch_;
            lock.unlock();
            const Outcome outcome = play(buffer, epoch);
            lock.lock();
            if (epoch_ == epoch && !ends_.empty() &&
                (outcome == Outcome::Failed || (outcome == Outcome::Written && frames == 0))) {
                // Nothing of it will sound: it is finished now.
                ends_.pop_back();
            }
            continue;
        }
        if (!ends_.empty()) {
            // Written but still sounding: watch it to its end.
            const std::uint64_t epoch = epoch_;
            lock.unlock();
            retire_heard(epoch);
            lock.lock();
            wake_.wait_for(lock, k_drain_poll);
            continue;
        }
        wake_.wait(lock);
    }
}

}  // namespace devodiz::voice
