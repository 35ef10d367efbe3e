#include "otrisovka.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <array>
#include <cctype>
#include <string>

namespace vorelan {

bool programmnyy_rasterizator(std::string_view renderer)
{
    std::string s(renderer);
    for (char &c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Mesa's llvmpipe, softpipe and swrast ("Software Rasterizer"), and
    // Microsoft's, under WSL.
    constexpr std::array<std::string_view, 4> imena{"llvmpipe", "softpipe", "software rasterizer", "basic render driver"};
    for (std::string_view i : imena)
        if (s.find(i) != std::string::npos)
            return true;
    return false;
}

bool vybrat_otrisovku()
{
    if (!qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") || !qEnvironmentVariableIsEmpty("QSG_RHI_BACKEND"))
        return false;
    QOffscreenSurface poverkhnost;
    poverkhnost.create();
    QOpenGLContext kontekst;
    if (!poverkhnost.isValid() || !kontekst.create() || !kontekst.makeCurrent(&poverkhnost))
        return false; // Qt Quick finds its own way
    const auto *imya = reinterpret_cast<const char *>(kontekst.functions()->glGetString(GL_RENDERER));
    const bool programmnyy = imya && programmnyy_rasterizator(imya);
    kontekst.doneCurrent();
    if (programmnyy)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    return programmnyy;
}

void risovat_bez_ozhidaniya()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_UPDATE_IDLE_TIME"))
        qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
}

} // namespace vorelan
