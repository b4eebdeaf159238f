#!/usr/bin/env python3
"""read_reports.py RESULTS.json JUNIT.xml: reads a check's two reports with
real parsers (json, xml.etree), checks the fields the grading services and
JUnit readers rely on, and prints what they say one line a case, fields
split by tabs and line ends within a field written as \\n:

    json SCORE MAX_SCORE OUTPUT
    test STATUS VISIBILITY SCORE MAX_SCORE NAME OUTPUT
    junit TESTS FAILURES
    testcase NAME FAILURE_MESSAGE TEXT

Exits 1, saying why, when a report lacks a field or holds the wrong kind."""
import json
import sys
import xml.etree.ElementTree as ElementTree


def fail(why):
    print(why, file=sys.stderr)
    sys.exit(1)


def flat(text):
    return text.replace("\\", "\\\\").replace("\n", "\\n").replace("\t", "\\t")


def read_json(path):
    with open(path, encoding="utf-8") as file:
        report = json.load(file)
    for field, kind in (("score", int), ("max_score", int), ("output", str), ("tests", list)):
        if not isinstance(report.get(field), kind):
            fail(f"{path}: {field} is not a {kind.__name__}")
    print("\t".join(["json", str(report["score"]), str(report["max_score"]), flat(report["output"])]))
    total = 0
    for test in report["tests"]:
        for field, kind in (("name", str), ("score", int), ("max_score", int), ("status", str),
                            ("output", str), ("visibility", str)):
            if not isinstance(test.get(field), kind):
                fail(f"{path}: a test's {field} is not a {kind.__name__}: {test}")
        if test["status"] not in ("passed", "failed") or test["visibility"] not in ("visible", "hidden"):
            fail(f"{path}: a test's status or visibility: {test}")
        total += test["score"]
        print("\t".join(["test", test["status"], test["visibility"], str(test["score"]),
                         str(test["max_score"]), flat(test["name"]), flat(test["output"])]))
    if total != report["score"]:
        fail(f"{path}: the score {report['score']} is not the tests' {total}")


def read_junit(path):
    suite = ElementTree.parse(path).getroot()
    if suite.tag != "testsuite":
        fail(f"{path}: the root is {suite.tag}, not testsuite")
    cases = suite.findall("testcase")
    failures = [case for case in cases if case.find("failure") is not None]
    if int(suite.get("tests")) != len(cases) or int(suite.get("failures")) != len(failures):
        fail(f"{path}: the counts do not match the testcases")
    print("\t".join(["junit", suite.get("tests"), suite.get("failures")]))
    for case in cases:
        failure = case.find("failure")
        message = "-" if failure is None else failure.get("message")
        text = failure.text if failure is not None else (case.findtext("system-out") or "")
        print("\t".join(["testcase", flat(case.get("name")), flat(message), flat(text or "")]))


read_json(sys.argv[1])
read_junit(sys.argv[2])
