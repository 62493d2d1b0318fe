// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Form1.h"

// Turns the print and PDF commands into queued requests in two steps: one that asks for a name,
// then, once NameGiven gets a non-empty answer, one for the output itself. m_namePurpose carries
// the choice between the steps. OneLine keeps the caption on one line by turning control
// characters and Unicode line breaks into spaces.
std::string OneLine(const std::string &name)
{
    std::string line;
    line.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        // Past the end this gives 0, so a sequence cut short there is copied unchanged.
        const auto next = [&](std::size_t k) { return i + k < name.size() ? static_cast<unsigned char>(name[i + k]) : 0; };
        // The LF that follows gives the one space: "a\r\nb" becomes "a b".
        if (c == '\r' && next(1) == '\n')
            continue;
        if (c < 0x20 || c == 0x7f) {
            line += ' ';
        } else if (c == 0xc2 && next(1) >= 0x80 && next(1) <= 0x9f) {
            line += ' '; // U+0080..U+009F
            // Skips the continuation byte, which copied alone would be broken UTF-8.
            i += 1;
        } else if (c == 0xe2 && next(1) == 0x80 && (next(2) == 0xa8 || next(2) == 0xa9)) {
            line += ' '; // line and paragraph separators
            i += 2;
        } else {
            line += char(c);
        }
    }
    return line;
}

NameDialogTexts NameDialogFor(Request::Kind purpose)
{
    return { purpose == Request::Kind::SavePdf ? "PDFとして保存" : "印刷",
             "名前を入力してください。\n\n名前を入力しないと印刷できません。", "OK", "キャンセル" };
}

void Form1::Command6_Click()
{
    DialogOpens();
    m_namePurpose = Request::Kind::Print;
    m_requests.push_back({ Request::Kind::AskName, Request::Kind::Print, {} });
}

void Form1::SaveAsPdf()
{
    DialogOpens();
    m_namePurpose = Request::Kind::SavePdf;
    m_requests.push_back({ Request::Kind::AskName, Request::Kind::SavePdf, {} });
}

// On an answer, the name goes on the canvas and the canvas becomes its
// persistent picture, before the page is made.
void Form1::NameGiven(const std::string &name)
{
    const Request::Kind purpose = m_namePurpose;
    // Without a name the label, the picture and the queue stay as they were.
    if (name.empty())
        return;
    Label7.setText(kNameCaption + OneLine(name));
    gamen.canvas.takePicture();
    m_requests.push_back({ purpose, purpose, name });
}

void Form1::Command2_Click()
{
    m_requests.push_back({ Request::Kind::End, Request::Kind::End, {} });
}
