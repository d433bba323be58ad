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
    CDialog::OnInitDialog();
    m_associationLink.SetLinkUrl(AssociationHomePageUrl);
    m_authorMailLink.SetLinkUrl(AuthorMailUrl);
    m_productLink.SetLinkUrl(ProductHomePageUrl);
    m_observatoryLink.SetLinkUrl(ObservatoryHomePageUrl);
    return TRUE;
}
