// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Window.h"

#include "Announcer.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace {

} // namespace

void Window::sync()
{
    // An answer given from inside a dialog opened here is shown when that
    // dialog's own sync has returned to this one.
    for (Control *control : core.TakeChangedControls())
        showControl(*control);
    for (const std::string &text : core.TakeAnnouncements())
        announcer->announce(QString::fromStdString(text));
    if (m_syncing)
        return;
    m_syncing = true;
    for (;;) {
        const std::vector<Request> requests = core.TakeRequests();
        if (requests.empty())
            break;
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
