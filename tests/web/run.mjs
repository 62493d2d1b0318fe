// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later
// Runs every browser test file with node's own test runner and ends with
// one count line: "browser: N passed, N failed, N skipped".
// Arguments, if any, are test name patterns.
import { readdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { run } from 'node:test';
import { fileURLToPath } from 'node:url';
import { format } from 'node:util';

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
// Each test's outcome on a line of its own, indented as it is nested, a
// failure's error under it; what a test file printed as it came.
async function* lines(source) {
    for await (const { type, data } of source) {
        const indent = '  '.repeat(data?.nesting ?? 0);
        const took = `(${Math.round(data?.details?.duration_ms ?? 0)} ms)`;
        if (type === 'test:pass') {
            yield `${indent}✔ ${data.name}${data.skip !== undefined ? ' # skipped' : ''} ${took}\n`;
        } else if (type === 'test:fail') {
            const error = data.details.error;
            const account = format('%O', error?.cause ?? error).split('\n').map((line) => `${indent}    ${line}`).join('\n');
            yield `${indent}✖ ${data.name} ${took}\n${account}\n`;
        } else if (type === 'test:stdout' || type === 'test:stderr') {
            yield data.message;
        }
    }
}
const report = stream.compose(lines);
report.pipe(process.stdout, { end: false });
report.on('end', () => {
    process.stdout.write(`browser: ${counts.passed} passed, ${counts.failed} failed, ${counts.skipped} skipped\n`);
    process.exitCode = counts.failed || !counts.passed ? 1 : 0;
});
