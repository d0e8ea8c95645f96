// The calculation library: all public headers.
#pragma once

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CMSWrapper.h>
#include <Brimtal/CVCALC_CColorComposition.h>
#include <Brimtal/CVCALC_CCurveSetInfo.h>
#include <Brimtal/CVCALC_CColorSample.h>
#include <Brimtal/CVCALC_CFileSpecs.h>
#include <Brimtal/CVCALC_CGraySetup.h>
#include <Brimtal/CVCALC_CHistory.h>
#include <Brimtal/CVCALC_CHistory_element.h>
#include <Brimtal/CVCALC_CInk.h>
#include <Brimtal/CVCALC_CLab.h>
#include <Brimtal/CVCALC_CMeasurement.h>
#include <Brimtal/CVCALC_CSetup.h>
#include <Brimtal/CVCALC_CToneSetupChannel.h>
#include <Brimtal/CVCALC_Constants.h>
#include <Brimtal/CVCALC_TCGats.h>
#include <Brimtal/CVCALC_Utilities.h>
#include <Brimtal/CalibrationPolynomial.h>
#include <Brimtal/SarnithPoint.h>
