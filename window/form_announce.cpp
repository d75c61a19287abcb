// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader hears of the picture, and when it is told.
#include "scene/path_probe.h"
#include "scene/picture_description.h"
#include "scene/probe_waves.h"
#include "window/form_model.h"
#include "window/form_parts.h"

namespace wave::window {

using text::Msg;

// Settle compares this snapshot with the one last announced, and any field that differs makes the
// description be announced again. The wavelength and separation enter through BitsOf.
FormModel::Settings FormModel::CurrentSettings() const {
  return {scene_.ShowAntinodal,
          scene_.ShowNodal,
          scene_.ShowCrossings,
          scene_.Antiphase,
          BitsOf<std::uint32_t>(scene_.Wavelength),
          BitsOf<std::uint64_t>(scene_.Separation),
          texts_[2],
          scene_.Water,
          tone_,
          graph_,
          words_->index()};
}

std::string FormModel::Description() const {
  // Summarize is given the whole client area in twips, from the origin, converted from its current
  // pixel size.
  const VisibleArea client{0, 0, mapping_.ToTwips(clientWidthPx_),
                           mapping_.ToTwips(clientHeightPx_)};
  const text::Catalog& words = *words_;
  std::string text = DescribePicture(scene_.Summarize(client), words);
  // The sentence about P comes first, then the graph's waves, then the tone, and each only when P
  // is placed.
  if (const auto& at = probe_.at()) {
    words.Append(text, ProbeSentence(ReadProbe(scene_, at->x, at->y), words));
    if (graph_) {
      words.Append(text,
                   DescribeWaves(ProbeWaves(scene_, at->x, at->y), words));
    }
    if (tone_) words.Append(text, words.Text(Msg::kToneAtP));
  } else if (tone_) {
    words.Append(text, words.Text(Msg::kToneWaiting));
  }
  // Once switched, off is said too: the switch is heard either way.
  if (!tone_ && toneSwitched_) words.Append(text, words.Text(Msg::kToneOff));
  // QrWords is given a local QrCode to fill for the spoken words.
  if (qr_) {
    QrCode code;
    words.Append(text,
                 words.Format(Msg::kQrShown, {{"words", QrWords(&code)}}));
  }
  return text;
}

}  // namespace wave::window
