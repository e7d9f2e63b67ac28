#pragma once

namespace devodiz::lib {

/// Turns off the web engine's DMA-BUF renderer and compositing mode unless the user chose
/// otherwise: a variable already present, even empty, is left alone.
void prepare_rendering_environment();

}  // namespace devodiz::lib
