/*
 * Builds the About box from its dialog template: the data exchange binds four hyperlink labels to
 * their template controls, and initialisation then gives each label a URL from LinkUrls.h.
 */
#include "widgets/AboutDialog.h"

#include "framework/DataExchange.h"
#include "res/resource.h"
#include "widgets/LinkUrls.h"

CAboutDialog::CAboutDialog(CWnd* parent) : CDialog(IDD_ABOUT, parent) {}

CAboutDialog::~CAboutDialog() = default;

void CAboutDialog::DoDataExchange(CDataExchange* dx) {
    DDX_Control(dx, IDC_OBSERVATORY_LINK, m_observatoryLink);
    DDX_Control(dx, IDC_PRODUCT_LINK, m_productLink);
    DDX_Control(dx, IDC_ASSOCIATION_LINK, m_associationLink);
    DDX_Control(dx, IDC_AUTHOR_MAIL_LINK, m_authorMailLink);
}

BOOL CAboutDialog::OnInitDialog() {
    // The base initialisation runs the data exchange, so the labels below are attached to their
    // controls before they get their URLs.
    CDialog::OnInitDialog();
    m_associationLink.SetLinkUrl(kAssociationHomePageUrl);
    m_authorMailLink.SetLinkUrl(kAuthorMailUrl);
    m_productLink.SetLinkUrl(kProductHomePageUrl);
    m_observatoryLink.SetLinkUrl(kObservatoryHomePageUrl);
    return TRUE;
}
