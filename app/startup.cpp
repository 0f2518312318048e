#include "app/startup.h"

#include "control/host/numeric_control_loader.h"
#include "forms/carriers/fukuyama/ok_fukuyama.h"
#include "forms/carriers/pelican/okuri_peri.h"
#include "forms/carriers/postal/ok_yuubin_f.h"
#include "forms/carriers/regional/regional_waybills.h"
#include "forms/carriers/sagawa/okurijs.h"
#include "forms/carriers/tags/parcel_tags.h"
#include "forms/carriers/yamato/okuri_yamato2.h"
#include "forms/carriers/yumeru/ok_yumeru.h"
#include "forms/carriers/yupack/ok_yuupak.h"
#include "forms/designation/designation_forms.h"
#include "forms/freelayout/freelayout_forms.h"
#include "forms/import/csvtxt.h"
#include "forms/main/window/okuri_sagawa.h"
#include "forms/postcode/register_postcode_forms.h"
#include "forms/settings/settings_forms.h"
#include "platform/program/program.h"

namespace tarvex {

void RegisterForms(forms::FormRegistry& forms) {
  forms.Register<main_window::OKURISagawa>("OKURISagawa");
  settings::RegisterSettingsForms(forms);
  designation::RegisterDesignationForms(forms);
  postcode::RegisterPostcodeForms(forms);
  freelayout::RegisterFreeLayoutForms(forms);
  forms.Register<carriers::OKURIyamato2>("OKURIyamato2");
  forms.Register<carriers::OKurijs>("OKurijs");
  forms.Register<carriers::OKUriperi>("OKUriperi");
  // The earlier edition has no JP Express form.
  if (Program::Edition() != Edition::Quilmar) forms.Register<carriers::OKUriperJP>("OKUriperJP");
  forms.Register<carriers::OKyuubinF>("OKyuubinF");
  // The earlier edition has no Fukuyama form.
  if (Program::Edition() != Edition::Quilmar) forms.Register<carriers::ok_fukuyama>("ok_fukuyama");
  carriers::RegisterRegionalWaybills(forms);
  carriers::RegisterParcelTags(forms);
  forms.Register<carriers::OKyuupak1>("OKyuupak1");
  forms.Register<carriers::OKyuupak2>("OKyuupak2");
  // The earlier edition has no Yu-Mail form.
  if (Program::Edition() != Edition::Quilmar) forms.Register<carriers::OKyumeru>("OKyumeru");
  // The earlier edition has no import window either: it has no batch list.
  if (Program::Edition() != Edition::Quilmar) forms.Register<import::csvtxt>("csvtxt");
}

void StartProgram(forms::FormRegistry& forms) {
  // Without its number boxes the program cannot run: the loader has said why.
  if (!tovelhost::EnsureNumericControlOrReport()) return;
  RegisterForms(forms);
  forms.SetMain("OKURISagawa");
}

}  // namespace tarvex
