#pragma once

#include <QImage>
#include <QString>

class QWidget;

// The pictures of the views that the docs show, made by the screenshot
// programs.
namespace DocScreenshot {

// The widget's own pixels over a slate desktop background, as a compositing
// desktop shows a translucent panel.
QImage onDesktop(QWidget &widget);

// Writes the picture and names it on standard output, or says on standard
// error that it could not be written.
bool save(const QImage &image, const QString &path);

} // namespace DocScreenshot
