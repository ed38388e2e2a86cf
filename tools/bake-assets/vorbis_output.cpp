// Ogg Vorbis for the music: about a tenth of the 16-bit WAV at a quality the
// loop's soft plucks keep. The encoder is libvorbisenc's variable bit rate mode.
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "output.h"

namespace bake {

namespace {

void writePage(std::ofstream& o, const ogg_page& page) {
    o.write(reinterpret_cast<const char*>(page.header), page.header_len);
    o.write(reinterpret_cast<const char*>(page.body), page.body_len);
}

}  // namespace

void Output::vorbis(std::string_view resourcePath, int sampleRate, std::span<const float> samples, float quality) {
    const std::filesystem::path file = prepare(resourcePath, ".ogg");
    if (file.empty()) return;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, sampleRate, quality) != 0) {
        vorbis_info_clear(&info);
        failed(file, "the Vorbis encoder refused the settings");
        return;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);  // a fixed serial number: the same input bakes the same bytes

    std::ofstream o(file, std::ios::binary | std::ios::trunc);
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) writePage(o, page);

    constexpr std::size_t kChunk = 4096;
    std::size_t at = 0;
    bool ended = false;
    while (!ended) {
        const std::size_t n = std::min(kChunk, samples.size() - at);
        if (n == 0) {
            vorbis_analysis_wrote(&dsp, 0);  // the end of the stream
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (std::size_t i = 0; i < n; ++i) buffer[0][i] = std::fmax(-1.0f, std::fmin(1.0f, samples[at + i]));
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            at += n;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    writePage(o, page);
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
        if (n == 0 && !ended) {
            while (ogg_stream_flush(&stream, &page) != 0) writePage(o, page);
            ended = true;
        }
    }
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    o.close();
    if (!o) {
        failed(file, "write failed");
        return;
    }
    wrote(file);
    // A WAV of the same sound from an older bake would be installed beside it.
    std::error_code ec;
    std::filesystem::remove(std::filesystem::path(file).replace_extension(".wav"), ec);
}

}  // namespace bake
