// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later
// Runs every browser test file with node's own test runner and ends with
// one count line: "browser: N passed, N failed, N skipped".
// Arguments, if any, are test name patterns.
import { readdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { run } from 'node:test';
import { spec } from 'node:test/reporters';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const files = readdirSync(here).filter((f) => f.endsWith('.test.mjs')).sort().map((f) => join(here, f));
const counts = { passed: 0, failed: 0, skipped: 0 };
const stream = run({ files, concurrency: true, testNamePatterns: process.argv.length > 2 ? process.argv.slice(2) : undefined });
stream.on('test:pass', ({ details, skip, todo }) => {
    if (details.type === 'suite') return;
    if (skip !== undefined || todo !== undefined) counts.skipped++;
    else counts.passed++;
});
stream.on('test:fail', ({ details }) => {
    if (details.type !== 'suite' || details.error?.failureType === 'hookFailed') counts.failed++;
});
const report = stream.compose(spec);
report.pipe(process.stdout, { end: false });
report.on('end', () => {
    process.stdout.write(`browser: ${counts.passed} passed, ${counts.failed} failed, ${counts.skipped} skipped\n`);
    process.exitCode = counts.failed || !counts.passed ? 1 : 0;
});
