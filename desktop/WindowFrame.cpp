// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The window shows the frame the board gives after each event and answers
// what the board asks of it.

#include "Window.h"

#include "Announcer.h"
#include "Gamen.h"

#include <QApplication>

void Window::sync()
{
    showFrame(TakeFrame(core));
}

void Window::showFrame(const BoardFrame &frame)
{
    // The labels' texts are the board's own: read before anything calls it.
    for (const ControlState &control : frame.controls)
        showControl(control);
    for (const std::string &text : frame.announcements)
        announcer->announce(QString::fromStdString(text));
    if (frame.canvasWaiting)
        gamen->canvasWaits();
    m_requests.insert(m_requests.end(), frame.requests.begin(), frame.requests.end());
    // An answer given from inside a dialog opened here is shown when that
    // dialog's own sync has returned to this one.
    if (m_syncing)
        return;
    m_syncing = true;
    while (!m_requests.empty()) {
        const std::vector<Request> requests = std::move(m_requests);
        m_requests.clear();
        for (const Request &request : requests)
            answer(request);
    }
    m_syncing = false;
}

void Window::answer(const Request &request)
{
    switch (request.kind) {
    case Request::Kind::AskName:
        core.NameGiven(takeName(request.purpose).toStdString());
        sync();
        break;
    case Request::Kind::Print:
        printPage(request.name);
        break;
    case Request::Kind::SavePdf:
        savePdf(QString::fromStdString(request.name));
        break;
    case Request::Kind::End:
        close();
        QApplication::quit();
        break;
    }
}
