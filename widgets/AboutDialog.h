// CAboutDialog: the About box, dialog template 138, "A propos de Vesparo! V2.00".
//
// The application icon, two paragraphs about the program and the book its calculations follow,
// and four hyperlink labels: the author's e-mail address, the product's, the AUDE association's
// and the Tanchelle observatory's home pages. The labels keep their template texts and fit
// themselves to them, right edges fixed; their URLs (LinkUrls.h) show in their tooltips.
// OK closes the box; so do Escape and the close box, through the hidden Cancel button's id.
// The tray's About command makes one for each showing, so its links always start unvisited.
#pragma once

#include "framework/Dialog.h"
#include "widgets/LinkLabel.h"

class CAboutDialog : public CDialog {
public:
    explicit CAboutDialog(CWnd* parent = nullptr);
    ~CAboutDialog() override;

protected:
    // Attaches the four labels to their controls (at the first exchange only).
    void DoDataExchange(CDataExchange* dx) override;
    // Attaches the labels, then gives each its URL. TRUE: the focus goes to OK.
    BOOL OnInitDialog() override;

    CLinkLabel m_observatoryLink;
    CLinkLabel m_productLink;
    CLinkLabel m_associationLink;
    CLinkLabel m_authorMailLink;
};
