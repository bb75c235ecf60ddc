// What painting one line of text costs as the text grows: a card shows the
// opening of a note, a clipboard entry or a station name, however long the
// whole is, and must pay only for what shows.
#include "kit/KitText.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

namespace {

void paintLine(benchmark::State &state)
{
    const QString word = QStringLiteral("meeting notes ");
    const QString text = word.repeated(int(state.range(0) / word.size()) + 1);
    QFont font;
    font.setPixelSize(13);
    KitText line(font, KitPalette::fixed(Qt::black));
    line.setMinimumScale(0.82);
    line.setText(text);
    line.resize(260, 20);
    QImage image(line.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        line.render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
    state.SetLabel(QStringLiteral("%1 characters").arg(text.size()).toStdString());
}
BENCHMARK(paintLine)->Arg(64)->Arg(4 * 1024 * 1024)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
