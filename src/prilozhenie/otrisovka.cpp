#include "otrisovka.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <array>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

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

namespace {

// In the child: writes what OpenGL's renderer is as one letter, 'p' drawn
// by the processor, 'g' by a graphics card, 'n' no OpenGL, and ends at once:
// nothing of the parent's is finished or flushed here.
[[noreturn]] void sprosit_opengl(int argc, char **argv, int kuda)
{
    QGuiApplication prilozhenie(argc, argv);
    QOffscreenSurface poverkhnost;
    poverkhnost.create();
    QOpenGLContext kontekst;
    char otvet = 'n';
    if (poverkhnost.isValid() && kontekst.create() && kontekst.makeCurrent(&poverkhnost)) {
        const auto *imya = reinterpret_cast<const char *>(kontekst.functions()->glGetString(GL_RENDERER));
        otvet = imya && programmnyy_rasterizator(imya) ? 'p' : 'g';
    }
    (void)!::write(kuda, &otvet, 1);
    ::_exit(0);
}

} // namespace

bool vybrat_otrisovku(int argc, char **argv)
{
    if (!qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") || !qEnvironmentVariableIsEmpty("QSG_RHI_BACKEND"))
        return false;
    int truba[2];
    if (::pipe2(truba, O_CLOEXEC) != 0)
        return false; // Qt Quick finds its own way
    const pid_t rebenok = ::fork();
    if (rebenok == 0) {
        ::close(truba[0]);
        sprosit_opengl(argc, argv, truba[1]);
    }
    ::close(truba[1]);
    char otvet = 'n';
    if (rebenok > 0) {
        // A driver that hangs is given up on.
        pollfd p{truba[0], POLLIN, 0};
        while (::poll(&p, 1, 10000) < 0 && errno == EINTR) {
        }
        if (!(p.revents & POLLIN) || ::read(truba[0], &otvet, 1) != 1)
            otvet = 'n';
        ::kill(rebenok, SIGKILL);
        while (::waitpid(rebenok, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    ::close(truba[0]);
    const bool programmnyy = otvet == 'p';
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
